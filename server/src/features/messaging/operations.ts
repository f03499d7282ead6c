import type { AreaOperations } from '../../graphql/feature.js';
import { messagingModule } from './messagingModule.js';

export const operations: AreaOperations = { modules: () => [messagingModule()] };
