import type { AreaOperations } from '../../graphql/feature.js';
import { timetableModule } from './index.js';

export const operations: AreaOperations = { modules: () => [timetableModule()] };
