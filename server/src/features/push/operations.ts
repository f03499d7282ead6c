import type { AreaOperations } from '../../graphql/feature.js';
import { pushSubscriptionModule } from './pushSubscriptionModule.js';

export const operations: AreaOperations = { modules: () => [pushSubscriptionModule()] };
