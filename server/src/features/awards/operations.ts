import type { AreaOperations } from '../../graphql/feature.js';
import { awardsModule } from './awardsModule.js';

export const operations: AreaOperations = { modules: () => [awardsModule()] };
