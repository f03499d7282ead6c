import type { AreaOperations } from '../../graphql/feature.js';
import { engagementModule } from './index.js';

export const operations: AreaOperations = { modules: () => [engagementModule()] };
