import type { AreaOperations } from '../../graphql/feature.js';
import { sportsModule } from './sportsModule.js';

export const operations: AreaOperations = { modules: () => [sportsModule()] };
