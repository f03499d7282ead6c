import type { AreaOperations } from '../../graphql/feature.js';
import { riskModule } from './riskModule.js';

export const operations: AreaOperations = { modules: () => [riskModule()] };
