import type { AreaOperations } from '../../graphql/feature.js';
import { structureModule } from './index.js';

export const operations: AreaOperations = { modules: () => [structureModule()] };
