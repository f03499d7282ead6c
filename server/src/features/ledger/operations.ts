import type { AreaOperations } from '../../graphql/feature.js';
import { ledgerModule } from './ledgerModule.js';

export const operations: AreaOperations = { modules: () => [ledgerModule()] };
