import type { AreaOperations } from '../../graphql/feature.js';
import { teachingModule } from './teachingModule.js';

export const operations: AreaOperations = { modules: () => [teachingModule()] };
