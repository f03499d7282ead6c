import type { AreaOperations } from '../../graphql/feature.js';
import { alertsModule } from './alertsModule.js';

export const operations: AreaOperations = { modules: () => [alertsModule()] };
