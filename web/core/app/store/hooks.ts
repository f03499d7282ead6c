import { useDispatch, useSelector } from 'react-redux';
import type { AppDispatch, RootState } from './store';

/** Typed dispatch; use it instead of react-redux's plain hook. */
export const useAppDispatch = useDispatch.withTypes<AppDispatch>();
/** Typed selector; use it instead of react-redux's plain hook. */
export const useAppSelector = useSelector.withTypes<RootState>();
