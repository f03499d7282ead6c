import type { AreaOperations } from '../../graphql/feature.js';
import { memoryModule } from './memoryModule.js';

export const operations: AreaOperations = { modules: () => [memoryModule()] };
