import type { AreaOperations } from '../../graphql/feature.js';
import { memoryModule } from './index.js';

export const operations: AreaOperations = { modules: () => [memoryModule()] };
