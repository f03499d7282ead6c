import type { AreaOperations } from '../../graphql/feature.js';
import { notificationsModule } from './notificationsModule.js';

export const operations: AreaOperations = { modules: () => [notificationsModule()] };
