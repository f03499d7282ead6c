import type { AreaOperations } from '../../graphql/feature.js';
import { gradesModule } from './index.js';

export const operations: AreaOperations = { modules: () => [gradesModule()] };
