export { SaveToMemoryButton, type SaveToMemoryButtonProps } from './components/SaveToMemoryButton';
export { ItemMemoryPanel } from './components/ItemMemoryPanel';
export type { MemoryDefaults } from './utils/memoryEditorValues';
