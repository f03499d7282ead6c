import type { AreaOperations } from '../../graphql/feature.js';
import { clubsModule } from './clubsModule.js';

export const operations: AreaOperations = {
  // It extends the events' `createEvent` with the club of an activity, so its resolver goes on last.
  after: ['events'],
  modules: () => [clubsModule()],
};
