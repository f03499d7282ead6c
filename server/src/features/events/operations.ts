import type { AreaOperations } from '../../graphql/feature.js';
import { eventsModule } from './eventsModule.js';

export const operations: AreaOperations = { modules: () => [eventsModule()] };
