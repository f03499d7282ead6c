import type { AreaOperations } from '../../graphql/feature.js';
import { libraryModule } from './index.js';

export const operations: AreaOperations = { modules: () => [libraryModule()] };
