import type { AreaOperations } from '../../graphql/feature.js';
import { healthModule } from './index.js';

export const operations: AreaOperations = { modules: () => [healthModule()] };
