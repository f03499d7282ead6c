import type { AreaOperations } from '../../graphql/feature.js';
import { analyticsModule } from './analyticsModule.js';

export const operations: AreaOperations = { modules: () => [analyticsModule()] };
