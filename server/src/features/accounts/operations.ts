import type { AreaOperations } from '../../graphql/feature.js';
import { accountsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [accountsModule()] };
