import type { AreaOperations } from '../../graphql/feature.js';
import { healthModule } from './healthModule.js';

export const operations: AreaOperations = { modules: () => [healthModule()] };
