import type { AreaOperations } from '../../graphql/feature.js';
import { continuityModule } from './index.js';

export const operations: AreaOperations = { modules: () => [continuityModule()] };
