import type { AreaOperations } from '../../graphql/feature.js';
import { continuityModule } from './continuityModule.js';

export const operations: AreaOperations = { modules: () => [continuityModule()] };
