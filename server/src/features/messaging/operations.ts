import type { AreaOperations } from '../../graphql/feature.js';
import { messagingModule } from './index.js';

export const operations: AreaOperations = { modules: () => [messagingModule()] };
