import type { AreaOperations } from '../../graphql/feature.js';
import { awardsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [awardsModule()] };
