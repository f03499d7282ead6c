import type { AreaOperations } from '../../graphql/feature.js';
import { structureModule } from './structureModule.js';

export const operations: AreaOperations = { modules: () => [structureModule()] };
