import type { AreaOperations } from '../../graphql/feature.js';
import { libraryModule } from './libraryModule.js';

export const operations: AreaOperations = { modules: () => [libraryModule()] };
