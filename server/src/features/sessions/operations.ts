import type { AreaOperations } from '../../graphql/feature.js';
import { sessionsModule } from './sessionsModule.js';

export const operations: AreaOperations = { modules: () => [sessionsModule()] };
