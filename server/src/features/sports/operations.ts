import type { AreaOperations } from '../../graphql/feature.js';
import { sportsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [sportsModule()] };
