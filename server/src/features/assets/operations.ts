import type { AreaOperations } from '../../graphql/feature.js';
import { assetsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [assetsModule()] };
