import type { AreaOperations } from '../../graphql/feature.js';
import { socialModule } from './socialModule.js';

export const operations: AreaOperations = { modules: () => [socialModule()] };
