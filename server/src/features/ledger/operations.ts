import type { AreaOperations } from '../../graphql/feature.js';
import { ledgerModule } from './index.js';

export const operations: AreaOperations = { modules: () => [ledgerModule()] };
