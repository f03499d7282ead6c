import { Prompt } from '@/core/ui/kit/Prompt';

/**
 * The confirmation of a deletion or cancellation: shown while `item` is set; "Ok" closes it and
 * calls `onConfirm` with the item.
 */
export function AskFirst<T>({
  item,
  header,
  text,
  onConfirm,
  onClose,
}: {
  item: T | null;
  header: string;
  text: (item: T) => string;
  onConfirm: (item: T) => void;
  onClose: () => void;
}) {
  return (
    <Prompt
      header={header}
      text={item === null ? '' : text(item)}
      show={item !== null}
      setShow={(show) => !show && onClose()}
      onClick={() => {
        if (item === null) return;
        onClose();
        onConfirm(item);
      }}
    />
  );
}
