import type { AreaOperations } from '../../graphql/feature.js';
import { sessionsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [sessionsModule()] };
