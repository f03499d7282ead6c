import type { AreaOperations } from '../../graphql/feature.js';
import { riskModule } from './index.js';

export const operations: AreaOperations = { modules: () => [riskModule()] };
