import type { AreaOperations } from '../../graphql/feature.js';
import { socialModule } from './index.js';

export const operations: AreaOperations = { modules: () => [socialModule()] };
