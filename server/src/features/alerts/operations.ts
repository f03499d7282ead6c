import type { AreaOperations } from '../../graphql/feature.js';
import { alertsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [alertsModule()] };
