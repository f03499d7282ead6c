import type { AreaOperations } from '../../graphql/feature.js';
import { accountsModule } from './accountsModule.js';

export const operations: AreaOperations = { modules: () => [accountsModule()] };
