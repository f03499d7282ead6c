import type { AreaOperations } from '../../graphql/feature.js';
import { pushSubscriptionModule } from './index.js';

export const operations: AreaOperations = { modules: () => [pushSubscriptionModule()] };
