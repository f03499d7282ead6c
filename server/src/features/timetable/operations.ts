import type { AreaOperations } from '../../graphql/feature.js';
import { timetableModule } from './timetableModule.js';

export const operations: AreaOperations = { modules: () => [timetableModule()] };
