import type { AreaOperations } from '../../graphql/feature.js';
import { eventsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [eventsModule()] };
