import type { AreaOperations } from '../../graphql/feature.js';
import { setupModule } from './index.js';

export const operations: AreaOperations = { modules: () => [setupModule()] };
