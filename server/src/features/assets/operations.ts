import type { AreaOperations } from '../../graphql/feature.js';
import { assetsModule } from './assetsModule.js';

export const operations: AreaOperations = { modules: () => [assetsModule()] };
