import type { AreaOperations } from '../../graphql/feature.js';
import { gradesModule } from './gradesModule.js';

export const operations: AreaOperations = { modules: () => [gradesModule()] };
