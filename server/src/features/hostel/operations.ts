import type { AreaOperations } from '../../graphql/feature.js';
import { hostelModule } from './hostelModule.js';

export const operations: AreaOperations = { modules: () => [hostelModule()] };
