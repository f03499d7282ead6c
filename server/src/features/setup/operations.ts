import type { AreaOperations } from '../../graphql/feature.js';
import { setupModule } from './setupModule.js';

export const operations: AreaOperations = { modules: () => [setupModule()] };
