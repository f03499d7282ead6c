import type { AreaOperations } from '../../graphql/feature.js';
import { engagementModule } from './engagementModule.js';

export const operations: AreaOperations = { modules: () => [engagementModule()] };
