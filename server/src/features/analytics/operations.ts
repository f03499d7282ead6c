import type { AreaOperations } from '../../graphql/feature.js';
import { analyticsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [analyticsModule()] };
