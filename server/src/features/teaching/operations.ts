import type { AreaOperations } from '../../graphql/feature.js';
import { teachingModule } from './index.js';

export const operations: AreaOperations = { modules: () => [teachingModule()] };
