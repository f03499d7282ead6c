import type { AreaOperations } from '../../graphql/feature.js';
import { notificationsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [notificationsModule()] };
