import type { AreaOperations } from '../../graphql/feature.js';
import { hostelModule } from './index.js';

export const operations: AreaOperations = { modules: () => [hostelModule()] };
